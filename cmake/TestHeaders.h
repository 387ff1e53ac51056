// Precompiled for the test programs on the toolkit.
#pragma once
#include "ToolkitHeaders.h"
#include <gmock/gmock.h>
#include <gtest/gtest.h>
