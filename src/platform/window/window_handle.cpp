#include "platform/window/window_handle.h"
