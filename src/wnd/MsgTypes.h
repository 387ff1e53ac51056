#pragma once
// Message transport types as the window code uses them.
#include <cstdint>

#include "ferrow/MessagePublisher.h"

// A message value: a number or the address of a record that lives during the delivery.
using MsgValue = uintptr_t;
