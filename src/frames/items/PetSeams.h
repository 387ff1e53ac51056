#pragma once
// The warehouse's pet list is built elsewhere; until then its stand-in keeps the chosen pet.
#include "frames/pets/StorePetFrame.h"
