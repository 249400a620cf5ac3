/*
 * Checks how CommonDialog turns a pipe-separated filter into the form Qt's file dialogs show, and
 * what ShowOpen and ShowSave pass to and take back from the services. RecordingServices records
 * each filter and proposed name before handing the call on to FakeServices, so a test can read
 * back what every dialog was shown. The fixture sets one filter before any dialog runs, and the
 * replies the tests queue decide which names come back.
 */
#include "commondialog.h"

#include "fakeservices.h"

#include <gtest/gtest.h>

#include <ostream>

namespace mobrex {
namespace {

// Also keeps what the dialogs were shown.
class RecordingServices : public FakeServices
{
public:
    // One entry per open or save dialog, in call order, in the converted filter form.
    QStringList filters;
    QStringList proposed;

    std::optional<QString> getOpenFileName(QWidget *parent, const QString &filter, const QString &current) override
    {
        // Recorded before the call is handed on, so a dialog that is cancelled still leaves its
        // entry.
        filters << filter;
        proposed << current;
        return FakeServices::getOpenFileName(parent, filter, current);
    }
    std::optional<QString> getSaveFileName(QWidget *parent, const QString &filter, const QString &current) override
    {
        filters << filter;
        proposed << current;
        return FakeServices::getSaveFileName(parent, filter, current);
    }
};

struct FilterCase
{
    QString given;
    QString shown;
};

// gtest prints a parameter with this on failure, so a failing case is named by its input.
void PrintTo(const FilterCase &c, std::ostream *os)
{
    *os << c.given.toStdString();
}

class FilterTest : public ::testing::TestWithParam<FilterCase>
{
};

TEST_P(FilterTest, WritesTheFilterTheWayQtShowsIt)
{
    EXPECT_EQ(CommonDialog::qtFilter(GetParam().given), GetParam().shown);
}

// Pairs run description, pattern; for "Maps|*.map;*.bak|All|*.*" the semicolons become spaces
// inside the brackets and the two pairs are joined by ";;".
INSTANTIATE_TEST_SUITE_P(
    Filters, FilterTest,
    ::testing::Values(FilterCase{"Race Map|Race*.Map", "Race Map (Race*.Map)"},
                      FilterCase{"Maps|*.map;*.bak|All|*.*", "Maps (*.map *.bak);;All (*.*)"},
                      // a description without its pattern is dropped
                      FilterCase{"Race Map|Race*.Map|Other", "Race Map (Race*.Map)"}, FilterCase{"", ""}));

class CommonDialogTest : public ::testing::Test
{
protected:
    CommonDialogTest() { dialog.Filter = QStringLiteral("Race Map|Race*.Map"); }

    RecordingServices services;
    // Declared after services, so services is already constructed when dialog is built from it.
    CommonDialog dialog{services};
};

TEST_F(CommonDialogTest, ACancelGivesNoName)
{
    EXPECT_EQ(dialog.ShowOpen(nullptr, QString()), std::nullopt);
    EXPECT_EQ(services.fileDialogs, QStringList{"open"});
    EXPECT_EQ(services.filters, QStringList{"Race Map (Race*.Map)"});
}

TEST_F(CommonDialogTest, ProposesTheNameItIsGivenAndHandsBackTheConfirmedOne)
{
    // Replies are used in call order: the open gets Race3, the first save gets a cancel, the
    // second save gets Race4.
    services.fileReplies = {QStringLiteral("/maps/Race3.Map"), std::nullopt, QStringLiteral("/maps/Race4.Map")};
    EXPECT_EQ(dialog.ShowOpen(nullptr, QString()), QStringLiteral("/maps/Race3.Map"));
    EXPECT_EQ(dialog.ShowSave(nullptr, QStringLiteral("/maps/Race3.Map")), std::nullopt);
    EXPECT_EQ(dialog.ShowSave(nullptr, QStringLiteral("/maps/Race3.Map")), QStringLiteral("/maps/Race4.Map"));

    EXPECT_EQ(services.fileDialogs, (QStringList{"open", "save", "save"}));
    // The open was given an empty text, so the first proposal is empty.
    EXPECT_EQ(services.proposed, (QStringList{"", "/maps/Race3.Map", "/maps/Race3.Map"}));
}

} // namespace
} // namespace mobrex
