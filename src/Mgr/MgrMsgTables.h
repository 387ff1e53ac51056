#pragma once
// The manager's subscription list and the ids it hands on unchanged to the current behaviour.
#include <cstddef>
#include <cstdint>

bool IsManagerSubscribedId(uint32_t id);
bool IsHandedToBehavior(uint32_t id);
size_t ManagerSubscriptionCount();
size_t HandedToBehaviorCount();
