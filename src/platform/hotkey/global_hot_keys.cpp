#include "platform/hotkey/global_hot_keys.h"
