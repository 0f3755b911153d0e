#pragma once

namespace wrenloft::platform {

// QtWebEngine draws its pages with one OpenGL context that every later context shares, and
// unless told otherwise it makes that context while the application object is made. On a
// machine drawing OpenGL in software that loads the whole software renderer (its compiler and a
// thread per core, some 55 MB resident) at every launch, whether the browser is ever shown or not.
//
// Called before the QApplication is made, deferWebEngineGraphics keeps QtWebEngine from making
// the shared context at launch: it stands in an empty one, which prepareWebEngineGraphics creates,
// exactly as QtWebEngine would have made it, before the first profile or page view is made.
// Without the deferral prepareWebEngineGraphics does nothing.
void deferWebEngineGraphics();
void prepareWebEngineGraphics();

}  // namespace wrenloft::platform
