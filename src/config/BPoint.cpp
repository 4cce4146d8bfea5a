#include "config/BPoint.h"
