#pragma once
// One toolkit for the whole test program: CEGUI over the Null renderer (800 x 600), rooted at the
// repository's assets, with the Default scheme loaded. Each test gets an empty sheet.
#include <string>

#include <gtest/gtest.h>

#include <CEGUI/CEGUI.h>

#include "wendrel/Wendrel.h"

namespace wendrel_test {

std::string AssetsDir();

class ToolkitTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    CEGUI::CSystem& Sys() { return CEGUI::CSystem::GetSingleton(); }
    CEGUI::Window* Sheet() { return m_sheet; }
    // Loads inline layout text through the old-name wrapper and puts it on the sheet.
    CEGUI::Window* Load(const std::string& xml, const std::string& prefix = std::string());
    // A left click at a screen position.
    void ClickAt(float x, float y);

    CEGUI::Window* m_sheet = nullptr;
};

}  // namespace wendrel_test
