#pragma once

#include "editor/wrenloft_text_editor.h"

namespace wrenloft {

class LatencyTelemetry;
class WrenloftStore;

// Whether the writer's background file is there: a path is set and the store's file system
// finds something at it. The same test decides the background layer and what the editor is told.
bool hasEditorBackgroundImage(const WrenloftStore& store);

// The editor of the writer surface: the store's editor value with the surface's part added:
// the text binding that commits without an undo step of the store's or a revision bump, the
// background test, the scroll and viewport reports, and the latency marks, which reach the
// store's latency telemetry (none: they are dropped) stamped with the store's media time.
WrenloftTextEditor makeWriterEditorValue(WrenloftStore& store);

// The store's latency telemetry, when it records latency.
LatencyTelemetry* latencyTelemetryOf(const WrenloftStore& store);

}  // namespace wrenloft
