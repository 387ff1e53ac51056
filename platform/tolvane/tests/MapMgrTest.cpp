/*
 * Checks the map manager through its interfaces: loading and the current map, the id table
 * following AddMap and RemoveMap, view coordinate conversion and scene object counting. The
 * fixture calls tolvane::Reset before and after each test because all state lives in process-wide
 * statics.
 */
#include <gtest/gtest.h>

#include <vector>

#include "tolvane/MapMgr.h"

namespace {

class MapMgrTest : public ::testing::Test {
 protected:
  void SetUp() override { tolvane::Reset(); }
  void TearDown() override { tolvane::Reset(); }
};

TEST_F(MapMgrTest, ChangeMapLoadsKnownIdsOnly) {
  IMapMgr* mgr = GetGlobalMapMgr();
  EXPECT_EQ(mgr->GetCurMap(), nullptr);
  IMap* start = mgr->ChangeMap(555, 0);
  ASSERT_NE(start, nullptr) << "the default start map is known";
  EXPECT_EQ(start->GetMapId(), 555u);
  EXPECT_EQ(mgr->GetCurMap(), start);
  // 9999 is not known, so LoadMap returns before counting or changing the current map.
  EXPECT_EQ(mgr->ChangeMap(9999, 0), nullptr);
  EXPECT_EQ(mgr->GetCurMap(), start) << "a failed change keeps the current map";
  tolvane::AddMap(1001, L"长安城", 4096, 2048, 100, 200);
  IMap* town = mgr->ChangeMap(1001, 0);
  ASSERT_NE(town, nullptr);
  EXPECT_STREQ(town->GetMapName(), L"长安城");
  int32_t x = 0, y = 0;
  town->GetStartPoint(&x, &y);
  EXPECT_EQ(x, 100);
  EXPECT_EQ(y, 200);
  EXPECT_EQ(mgr->GetMap(555), start) << "maps stay loaded until cleared";
  // Two successful changes, to 555 and 1001; the failed 9999 was not counted.
  EXPECT_EQ(tolvane::LoadCount(), 2);
  mgr->Clear();
  EXPECT_EQ(mgr->GetCurMap(), nullptr);
  EXPECT_EQ(mgr->GetMap(555), nullptr);
  mgr->Clear();  // twice is harmless
}

TEST_F(MapMgrTest, MapIdTableFollowsKnownMaps) {
  IMapIDMgr* ids = GetGlobalMapIDMgr();
  ASSERT_NE(ids->GetMapRecord(555), nullptr);
  EXPECT_EQ(ids->GetMapRecord(1), nullptr);
  tolvane::AddMap(7, L"A");
  ASSERT_NE(ids->GetMapRecord(7), nullptr);
  EXPECT_STREQ(ids->GetMapRecord(7)->pszName, L"A");
  tolvane::AddMap(7, L"B");
  // AddMap erased the cached record, so this lookup rebuilds it with the new name.
  EXPECT_STREQ(ids->GetMapRecord(7)->pszName, L"B") << "a renamed map shows its new name";
  tolvane::RemoveMap(7);
  EXPECT_EQ(ids->GetMapRecord(7), nullptr);
  // RemoveMap also stops the id from loading.
  EXPECT_EQ(GetGlobalMapMgr()->ChangeMap(7, 0), nullptr);
}

TEST_F(MapMgrTest, ViewConvertsBetweenPixelsAndCells) {
  IMap* map = GetGlobalMapMgr()->ChangeMap(555, 0);
  IMapView* view = map->GetView();
  view->SetViewSize(800, 600);
  view->SetPosition(64, 32);
  struct Case {
    int32_t x, y;       // map pixels
    int32_t cx, cy;     // cell
  };
  // The negative cases check floor rounding: -1 is cell -1 rather than 0, and -33 is cell -2.
  const std::vector<Case> kCases{{0, 0, 0, 0}, {31, 31, 0, 0}, {32, 64, 1, 2}, {-1, -32, -1, -1}, {-33, 5, -2, 0}};
  for (const Case& c : kCases) {
    int32_t cx = 99, cy = 99;
    view->WorldToCell(c.x, c.y, &cx, &cy);
    EXPECT_EQ(cx, c.cx) << c.x;
    EXPECT_EQ(cy, c.cy) << c.y;
  }
  int32_t cx = 0, cy = 0, sx = 0, sy = 0;
  view->ScreenToCell(0, 0, &cx, &cy);
  // Screen (0, 0) is world (64, 32) under this position, which is cell (2, 1) with 32-pixel cells.
  EXPECT_EQ(cx, 2);
  EXPECT_EQ(cy, 1);
  view->CellToScreen(cx, cy, &sx, &sy);
  EXPECT_EQ(sx, 0);
  EXPECT_EQ(sy, 0);
}

TEST_F(MapMgrTest, SceneObjectsAreCountedUntilReleased) {
  ISceneObj* obj = CreateSceneObj(1);
  obj->Setup(0, 1, 1, 1);
  obj->SetName(L"npc");
  obj->SetName(nullptr);
  obj->SetCell(3, 4);
  EXPECT_EQ(tolvane::LiveSceneObjects(), 1);
  obj->Release();
  EXPECT_EQ(tolvane::LiveSceneObjects(), 0);
}

}  // namespace
