#pragma once

#include <QByteArray>

#include <cstdio>
#include <cstdlib>

namespace mobrex::fuzz {

// A broken property is a crash to libFuzzer: it keeps the input that broke
// it as an artifact, like any other finding.
inline void check(bool holds, const char *property)
{
    if (!holds) {
        std::fprintf(stderr, "property broken: %s\n", property);
        std::abort();
    }
}

// The fuzzer's bytes without a copy, so that the sanitizer sees any read
// past their end (a copy would end in a terminating zero and spare room).
inline QByteArray rawBytes(const uint8_t *data, size_t size)
{
    return QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
}

} // namespace mobrex::fuzz
