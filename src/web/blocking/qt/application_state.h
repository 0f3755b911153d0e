#pragma once

namespace wrenloft {

// Whether the application is the active one (Qt's application state): automatic filter update
// checks run only then. The coordinator reaches it through its services' query.
bool qtApplicationIsActive();

}  // namespace wrenloft
