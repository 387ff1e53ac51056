#include "wendrel/Wendrel.h"
