/*
 * Decides once whether the process is under test, from an explicit flag, an environment variable
 * or the executable's name.
 */
#include "TestMode.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace TestMode {
namespace {
bool& forced()
{
    static bool value = false;
    return value;
}

bool compute()
{
    if (forced() || qEnvironmentVariable("TESSALY_TEST_MODE") == QLatin1String("1"))
        return true;
    // Our Qt Test executables are all named tst_*.
    const QStringList args = QCoreApplication::arguments();
    return !args.isEmpty() && QFileInfo(args.first()).fileName().startsWith(QLatin1String("tst_"));
}
} // namespace

bool isOn()
{
    static const bool value = compute();
    // The flag is read again because the cached answer may predate enable().
    return value || forced();
}

void enable() { forced() = true; }

} // namespace TestMode
