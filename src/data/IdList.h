#pragma once
// Records kept in a list by a 16-bit id, with the highest id given so far kept
// beside the list (hint dialogues, instance triggers).
#include <cstdint>
#include <vector>

namespace idlist {

template <typename T>
T* Find(std::vector<T>& items, uint16_t id)
{
    for (T& item : items) {
        if (item.id == id)
            return &item;
    }
    return nullptr;
}

// Replaces the record of the same id, or appends it and raises the highest id.
template <typename T>
bool Put(std::vector<T>& items, uint32_t& highestId, const T& item)
{
    if (T* existing = Find(items, item.id)) {
        *existing = item;
        return true;
    }
    items.push_back(item);
    if (item.id > highestId)
        highestId = item.id;
    return true;
}

// Removing the record of the highest id lowers that id by one.
template <typename T>
bool RemoveAt(std::vector<T>& items, uint32_t& highestId, uint16_t index)
{
    if (index >= items.size())
        return false;
    if (items[index].id == highestId && highestId > 0)
        --highestId;
    items.erase(items.begin() + index);
    return true;
}

template <typename T>
bool Swap(std::vector<T>& items, uint16_t idA, uint16_t idB)
{
    T* a = nullptr;
    T* b = nullptr;
    for (T& item : items) {
        if (item.id == idA)
            a = &item;
        if (item.id == idB)
            b = &item;
    }
    if (!a || !b)
        return false;
    T tmp(*a);
    *a = *b;
    *b = tmp;
    return true;
}

template <typename T>
bool SwapAt(std::vector<T>& items, uint16_t indexA, uint16_t indexB)
{
    if (indexA >= items.size() || indexB >= items.size())
        return false;
    T tmp(items[indexA]);
    items[indexA] = items[indexB];
    items[indexB] = tmp;
    return true;
}

} // namespace idlist
