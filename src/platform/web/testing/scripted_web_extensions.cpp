#include "platform/web/testing/scripted_web_extensions.h"
