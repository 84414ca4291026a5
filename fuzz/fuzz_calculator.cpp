// The calculator widget's engine under any sequence of key presses: each input byte is one key
// (a byte of 240 or more presses a key the engine does not have). The first eight bytes are
// also read as a double for the result formatter.

#include "FuzzCheck.h"

#include "CalculatorEngine.h"

#include <QRegularExpression>

#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

bool wellFormed(const CalculatorEngine& engine)
{
    static const QRegularExpression number(QStringLiteral("^-?[0-9]+(\\.[0-9]*)?$"));
    if (engine.display == QLatin1String("Error"))
        return !engine.stored && !engine.op;
    return number.match(engine.display).hasMatch();
}

void checkFormat(double x)
{
    const auto text = CalculatorEngine::format(x);
    FUZZ_CHECK(text.has_value() == std::isfinite(x));
    if (!text)
        return;
    FUZZ_CHECK(!text->contains(QLatin1Char('e')));
    const qsizetype point = text->indexOf(QLatin1Char('.'));
    FUZZ_CHECK(point < 0 || text->size() - point - 1 <= 10);
    bool ok = false;
    const double back = text->toDouble(&ok);
    FUZZ_CHECK(ok);
    // Ten fraction digits: off by at most half of the last one, plus the double's own rounding.
    FUZZ_CHECK(std::abs(back - x) <= 0.6e-10 + std::abs(x) * 1e-15);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size >= sizeof(double)) {
        double x;
        std::memcpy(&x, data, sizeof x);
        checkFormat(x);
    }
    QStringList keys;
    for (const QStringList& row : CalculatorEngine::rows())
        keys += row;
    FUZZ_CHECK(keys.size() == 20);

    CalculatorEngine engine;
    for (size_t i = 0; i < size; ++i) {
        const CalculatorEngine before = engine;
        if (data[i] >= 240) {
            engine.press(QStringLiteral("x"));
            FUZZ_CHECK(engine == before);
            continue;
        }
        engine.press(keys.at(data[i] % 20));
        FUZZ_CHECK(wellFormed(engine));
        FUZZ_CHECK(engine.display.size() <= 40);
        FUZZ_CHECK(std::isfinite(CalculatorEngine::value(engine.display)));
        FUZZ_CHECK(!engine.stored || std::abs(*engine.stored) < 1e17);
    }
    return 0;
}
