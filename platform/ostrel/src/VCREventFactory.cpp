/*
 * Implements the recording event factory, which hands out no events.
 */
#include "ostrel/VCREventFactory.h"

// Every kind, known or not, yields null; the kind is ignored.
void* CKZVCREventFactory::CreateEvent(uint32_t) const { return nullptr; }
