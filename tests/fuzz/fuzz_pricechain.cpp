// libFuzzer target over the price chain's arithmetic: the bytes become the texts of the chain's
// fields (as typed or pasted) and the order of the steps run on them; built with the
// undefined-behaviour sanitizer, any undefined operation (an overflow, a negation of the smallest
// value, a double past the range turned into an integer) stops the fuzzer with the input.
#include "common/money.h"
#include "products/core/pricechain.h"

#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstring>

using namespace products;

namespace {
// Characters a field may come to hold, with the edges of numbers weighted in.
QString textOf(const uint8_t*& p, const uint8_t* end)
{
    static const char kAlphabet[] = "0123456789,.-+ e999999999999999922337203685477580";
    QString t;
    const int n = p < end ? (*p++ % 24) : 0;
    for (int i = 0; i < n && p < end; ++i) t += QLatin1Char(kAlphabet[*p++ % (sizeof(kAlphabet) - 1)]);
    return t;
}

int64_t rawOf(const uint8_t*& p, const uint8_t* end)
{
    int64_t v = 0;
    const size_t n = std::min<size_t>(8, size_t(end - p));
    std::memcpy(&v, p, n);
    p += n;
    return v;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const uint8_t* p = data;
    const uint8_t* end = data + size;
    ChainFields f;
    for (QString* field : {&f.e8, &f.e11, &f.e12, &f.e13, &f.e14, &f.e19, &f.e20, &f.e21, &f.e22, &f.g1, &f.e18, &f.g2, &f.e10})
        *field = textOf(p, end);
    using Step = void (*)(ChainFields&);
    static const Step kSteps[] = {chain::leaveE8,  chain::leaveE11, chain::leaveE13, chain::enterE19, chain::leaveE19,
                                  chain::leaveE20, chain::enterE22, chain::leaveE22, chain::leaveG1,  chain::leaveG2};
    for (int i = 0; i < 16 && p < end; ++i) kSteps[*p++ % 10](f);
    // The arithmetic under the chain on raw values, the smallest one included.
    const Money a = Money::fromRaw(rawOf(p, end)), b = Money::fromRaw(rawOf(p, end));
    (void)plainAmount(a);
    (void)displayAmount(b);
    (void)percentOf(a, b);
    (void)(a + b);
    (void)(a - b);
    (void)(-a);
    (void)a.roundedCents();
    (void)a.roundedCentsEven();
    double d = 0;
    std::memcpy(&d, data, std::min<size_t>(8, size));
    (void)Money::fromDouble(d);
    (void)a.times(d);
    (void)(a / d);
    (void)Money::parse(textOf(p, end));
    return 0;
}
