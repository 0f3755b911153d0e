#include "model/testing/recording_font_registration.h"
