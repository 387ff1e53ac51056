/*
 * Keeps every message OnMessage receives in got, in arrival order; Msg compares all three fields,
 * so a test can match whole messages.
 */
#pragma once
// Records what one responder receives.
#include <cstdint>
#include <vector>

#include "ferrow/MessagePublisher.h"

struct CRecorder : IMessageResponder {
    struct Msg {
        uint32_t id;
        uintptr_t w;
        uintptr_t l;
        bool operator==(const Msg& o) const { return id == o.id && w == o.w && l == o.l; }
    };
    std::vector<Msg> got;
    void OnMessage(uint32_t id, uintptr_t w, uintptr_t l) override { got.push_back({id, w, l}); }
    // Counts entries in got with that id, duplicates included; zero when none arrived.
    size_t Count(uint32_t id) const {
        size_t n = 0;
        for (const Msg& m : got)
            n += m.id == id;
        return n;
    }
};
