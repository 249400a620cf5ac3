#include "ximagetransfer.h"

#include <QByteArray>
#include <QtGlobal>

#include <gtest/gtest.h>

#include <optional>

namespace mobrex {
namespace {

constexpr char Name[] = "QT_XCB_NO_MITSHM";

// Sets the variable (or removes it) for one test and puts the old state back.
class Environment
{
public:
    explicit Environment(std::optional<QByteArray> value)
        : m_old(qEnvironmentVariableIsSet(Name) ? std::optional<QByteArray>(qgetenv(Name)) : std::nullopt)
    {
        set(value);
    }
    ~Environment() { set(m_old); }

    static void set(const std::optional<QByteArray> &value)
    {
        if (value)
            qputenv(Name, *value);
        else
            qunsetenv(Name);
    }
    static std::optional<QByteArray> now()
    {
        return qEnvironmentVariableIsSet(Name) ? std::optional<QByteArray>(qgetenv(Name)) : std::nullopt;
    }

private:
    std::optional<QByteArray> m_old;
};

// Set for Qt to read when it connects, unless the user chose already.
TEST(XImageTransferTest, SetUnlessTheUserChose)
{
    const std::optional<QByteArray> cases[] = {std::nullopt, QByteArray("1"), QByteArray("0"), QByteArray()};
    for (const auto &users : cases) {
        SCOPED_TRACE(users ? "user's value \"" + users->toStdString() + "\"" : std::string("unset"));
        Environment environment(users);
        SendXImagesInRequests();
        EXPECT_EQ(Environment::now(), users ? users : QByteArray("1"));
    }
}

} // namespace
} // namespace mobrex
