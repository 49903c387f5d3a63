/*
 * Checks how the record window groups processors under site headings, in its side list and in its
 * overview table. The fixture stores two sites and four processors in a fresh record, and each
 * test then opens a window on that record and reads its rows or drives it with simulated clicks
 * and keys. Row numbers in the tests follow from the fixture's names, so adding or renaming a site
 * or processor there shifts them. The fakes belong to the fixture, so messages gather across
 * windows opened in one test.
 */
#include <gtest/gtest.h>

#include <QListWidget>
#include <QTableWidget>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include "record/fake_strip_source.h"
#include "record/record_store.h"
#include "record/record_writes.h"
#include "record/site_writes.h"
#include "record_ui/file_picker.h"
#include "record_ui/no_ports.h"
#include "record_ui/overview_table.h"
#include "record_ui/record_window.h"
#include "record_ui/no_files.h"
#include "record_ui/window_driving.h"
#include "support/fake_files.h"
#include "support/fake_messages.h"
#include "support/fixed_clock.h"

namespace densilab {
namespace {

using testing::NoFiles;

// The window's list of a record of two sites and a processor in none.
class SiteListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    KeepSettingsIn(folder);
    ASSERT_EQ(OpenNewRecordIn(folder, store, clock), "");
    for (const char* name : {"Sur", "Norte"}) {
      SiteRecord site{0, name};
      ASSERT_TRUE(AddSite(store, site));
      // The id is read back only after AddSite, since the record went in with id 0.
      sites[name] = site.id;
    }
    // Sites and processors are stored out of listing order: Sur goes in before Norte, yet Norte is
    // expected first, so a list in order of insertion would fail.
    for (const auto& [name, site] : std::vector<std::pair<const char*, const char*>>{
             {"Sala 1", "Sur"}, {"Sala 2", "Norte"}, {"Sala 3", ""}, {"Sala 4", "Norte"}}) {
      Processor p;
      p.name = name;
      // An empty site name gives id 0, which puts Sala 3 under "Sin centro".
      p.siteId = *site ? sites[site] : 0;
      ASSERT_TRUE(SaveProcessor(store, p));
    }
  }
  std::unique_ptr<RecordWindow> Open(const std::string& site = {}) {
    RecordWindowServices services{store, "", files, source, messages, picker, ports, clock, "ana"};
    services.site = site;
    auto window = std::make_unique<RecordWindow>(services);
    window->show();
    return window;
  }

  // Declared first and so destroyed last: the directory outlasts the store whose record lies in
  // it.
  QTemporaryDir folder;
  testing::FixedClock clock{"2026-11-20T09:00:00"};
  RecordStore store;
  std::map<std::string, RecordId> sites;
  testing::FakeFiles files;
  testing::FakeStripSource source;
  testing::FakeMessages messages;
  NoFiles picker;
  testing::NoPorts ports;
};

TEST_F(SiteListTest, EachSiteHeadsItsProcessorsAndIsNoChoice) {
  auto window = Open();
  QListWidget* list = window->ProcessorList();
  // Reads the rows afresh at each call, so the same check can be repeated after the selections
  // below.
  const auto texts = [list] {
    QStringList all;
    for (int row = 0; row < list->count(); ++row) all << list->item(row)->text();
    return all;
  };
  const QStringList listed{"Resumen",     "Centro: Norte", "⚠ Sala 2",   "⚠ Sala 4",
                           "Centro: Sur", "⚠ Sala 1",      "Sin centro", "⚠ Sala 3"};
  EXPECT_EQ(texts(), listed);
  for (int heading : {1, 4, 6}) EXPECT_FALSE(list->item(heading)->flags() & Qt::ItemIsSelectable) << heading;

  // A click on a heading chooses nothing; the keys step over it.
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(4)).center());
  EXPECT_TRUE(window->ShowingOverview());
  // From row 0 the key passes the heading at row 1 and lands on row 2, Sala 2.
  QTest::keyClick(list, Qt::Key_Down);
  ASSERT_NE(window->History(), nullptr);
  EXPECT_EQ(window->History()->processor.name, "Sala 2");
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(5)).center());
  ASSERT_NE(window->History(), nullptr);
  EXPECT_EQ(window->History()->processor.name, "Sala 1");
  EXPECT_EQ(list->currentRow(), 5);
  // Each processor's entry refreshed in place, the headings kept.
  window->SelectProcessor("Sala 3");
  EXPECT_EQ(list->currentRow(), 7);
  window->SelectProcessor("Sala 4");
  EXPECT_EQ(list->currentRow(), 3);
  EXPECT_EQ(texts(), listed);
}

// The overview groups the processors under their sites too; a heading row
// opens nothing.
TEST_F(SiteListTest, TheOverviewHeadsEachSitesProcessors) {
  auto window = Open();
  QTableWidget* table = window->Overview();
  QStringList names;
  for (int row = 0; row < table->rowCount(); ++row) names << table->item(row, 0)->text();
  // The table has no "Resumen" row, so each row number is one less than in the list: headings at
  // 0, 3 and 5.
  EXPECT_EQ(names, QStringList({"Centro: Norte", "Sala 2", "Sala 4", "Centro: Sur", "Sala 1", "Sin centro",
                                "Sala 3"}));
  EXPECT_EQ(table->columnSpan(3, 0), table->columnCount());
  QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualItemRect(table->item(3, 0)).center());
  EXPECT_TRUE(window->ShowingOverview());
  QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualItemRect(table->item(4, 0)).center());
  ASSERT_NE(window->History(), nullptr);
  EXPECT_EQ(window->History()->processor.name, "Sala 1");
}

// --site: the window of one site lists only its processors; an unknown
// site is said, and nothing is listed.
TEST_F(SiteListTest, OneSiteAloneIsListedWhenAsked) {
  {
    // This window's check for no messages must come before the next one opens, as both report to
    // the same fake.
    auto window = Open("Norte");
    QListWidget* list = window->ProcessorList();
    QStringList texts;
    for (int row = 0; row < list->count(); ++row) texts << list->item(row)->text();
    EXPECT_EQ(texts, QStringList({"Resumen", "Centro: Norte", "⚠ Sala 2", "⚠ Sala 4"}));
    EXPECT_TRUE(messages.shown.empty());
  }
  auto window = Open("Este");
  // Sala 3, which has no site, is left out too.
  EXPECT_EQ(window->ProcessorList()->count(), 1);
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].text, "no hay ningún centro llamado Este");
}

TEST_F(SiteListTest, ARecordWithoutSitesListsNoHeading) {
  QTemporaryDir other;
  DatabaseAddress address;
  address.file = other.filePath("uno.sqlite").toStdString();
  // From here the store works on a second record with no sites, not the one SetUp filled.
  ASSERT_EQ(store.Open(address), "");
  Processor p;
  p.name = "Sala 1";
  ASSERT_TRUE(SaveProcessor(store, p));
  auto window = Open();
  QListWidget* list = window->ProcessorList();
  // "Resumen" and the processor: without sites, not even "Sin centro" is listed.
  ASSERT_EQ(list->count(), 2);
  EXPECT_EQ(list->item(1)->text(), "⚠ Sala 1");
}

}  // namespace
}  // namespace densilab
