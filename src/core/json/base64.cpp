#include "core/json/base64.h"

#include <QtEndian>

#include <array>
#include <cstdint>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define DODAZEV_BASE64_AVX2 1
#endif

namespace {

constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Every 12-bit value as its two characters: one lookup a half of a three-byte
// group.
constexpr std::array<char, 8192> makePairs()
{
    std::array<char, 8192> pairs{};
    for (size_t i = 0; i < 4096; ++i) {
        pairs[2 * i] = alphabet[i >> 6];
        pairs[2 * i + 1] = alphabet[i & 63];
    }
    return pairs;
}

constexpr auto pairs = makePairs();

constexpr std::array<std::int8_t, 256> makeValues()
{
    std::array<std::int8_t, 256> table{};
    for (auto &entry : table)
        entry = -1;
    for (int i = 0; i < 64; ++i)
        table[static_cast<unsigned char>(alphabet[i])] = static_cast<std::int8_t>(i);
    return table;
}

// -1 for characters outside the alphabet ("=" included).
constexpr auto values = makeValues();

// Encodes whole groups of three from `in`, as many as `size` holds.
char *encodeGroups(const unsigned char *in, size_t size, char *o)
{
    size_t i = 0;
    // Six bytes a step through one eight-byte load (the two bytes after them
    // are read, not used), four 12-bit lookups and one eight-byte store.
    for (; i + 8 <= size; i += 6) {
        std::uint64_t word;
        std::memcpy(&word, in + i, 8);
        word = qFromBigEndian(word);
        char chars[8];
        std::memcpy(chars, &pairs[2 * (word >> 52)], 2);
        std::memcpy(chars + 2, &pairs[2 * (word >> 40 & 0xFFF)], 2);
        std::memcpy(chars + 4, &pairs[2 * (word >> 28 & 0xFFF)], 2);
        std::memcpy(chars + 6, &pairs[2 * (word >> 16 & 0xFFF)], 2);
        std::memcpy(o, chars, 8);
        o += 8;
    }
    for (; i + 3 <= size; i += 3) {
        const unsigned triple = unsigned(in[i]) << 16 | unsigned(in[i + 1]) << 8 | in[i + 2];
        std::memcpy(o, &pairs[2 * (triple >> 12)], 2);
        std::memcpy(o + 2, &pairs[2 * (triple & 0xFFF)], 2);
        o += 4;
    }
    return o;
}

// The last one or two bytes, with their padding.
char *encodeRest(const unsigned char *in, size_t rest, char *o)
{
    if (rest == 0)
        return o;
    const unsigned triple = unsigned(in[0]) << 16 | (rest == 2 ? unsigned(in[1]) << 8 : 0);
    o[0] = alphabet[triple >> 18];
    o[1] = alphabet[triple >> 12 & 63];
    o[2] = rest == 2 ? alphabet[triple >> 6 & 63] : '=';
    o[3] = '=';
    return o + 4;
}

// Decodes `quads` groups of four characters; false if one of them is outside
// the alphabet.
bool decodeQuads(const unsigned char *in, size_t quads, unsigned char *out)
{
    int invalid = 0;
    for (size_t q = 0; q < quads; ++q, in += 4, out += 3) {
        const int a = values[in[0]], b = values[in[1]], c = values[in[2]], d = values[in[3]];
        invalid |= a | b | c | d;
        const unsigned triple =
            unsigned(a) << 18 | unsigned(b) << 12 | unsigned(c) << 6 | unsigned(d);
        out[0] = static_cast<unsigned char>(triple >> 16);
        out[1] = static_cast<unsigned char>(triple >> 8);
        out[2] = static_cast<unsigned char>(triple);
    }
    return invalid >= 0;
}

#ifdef DODAZEV_BASE64_AVX2

// 24 bytes to 32 characters a step; answers how many bytes it took (it reads
// four bytes past the last group it takes, so it stops while 28 remain).
__attribute__((target("avx2"))) size_t encodeAvx2(const unsigned char *in, size_t size, char *&out)
{
    // Each 32-bit lane gets the bytes b1 b0 b2 b1 of its group of three, so
    // that two multiplies move the four 6-bit indices into its four bytes.
    const __m256i spread = _mm256_setr_epi8(1, 0, 2, 1, 4, 3, 5, 4, 7, 6, 8, 7, 10, 9, 11, 10, 1, 0,
                                            2, 1, 4, 3, 5, 4, 7, 6, 8, 7, 10, 9, 11, 10);
    const __m256i firstAndThirdMask = _mm256_set1_epi32(0x0FC0FC00);
    const __m256i firstAndThirdShift = _mm256_set1_epi32(0x04000040);
    const __m256i secondAndFourthMask = _mm256_set1_epi32(0x003F03F0);
    const __m256i secondAndFourthShift = _mm256_set1_epi32(0x01000010);
    // An index becomes its character by adding an offset that depends on its
    // range: 0-25 'A', 26-51 'a' - 26, 52-61 '0' - 52, 62 '+' - 62, 63 '/' - 63.
    // The range is turned into a small number that picks the offset.
    const __m256i offsets =
        _mm256_setr_epi8(71, -4, -4, -4, -4, -4, -4, -4, -4, -4, -4, -19, -16, 65, 0, 0, 71, -4, -4,
                         -4, -4, -4, -4, -4, -4, -4, -4, -19, -16, 65, 0, 0);
    size_t done = 0;
    for (; done + 28 <= size; done += 24) {
        const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i *>(in + done));
        const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i *>(in + done + 12));
        const __m256i bytes = _mm256_shuffle_epi8(
            _mm256_inserti128_si256(_mm256_castsi128_si256(low), high, 1), spread);
        const __m256i firstAndThird =
            _mm256_mulhi_epu16(_mm256_and_si256(bytes, firstAndThirdMask), firstAndThirdShift);
        const __m256i secondAndFourth =
            _mm256_mullo_epi16(_mm256_and_si256(bytes, secondAndFourthMask), secondAndFourthShift);
        const __m256i indices = _mm256_or_si256(firstAndThird, secondAndFourth);
        __m256i range = _mm256_subs_epu8(indices, _mm256_set1_epi8(51));
        const __m256i capital = _mm256_cmpgt_epi8(_mm256_set1_epi8(26), indices);
        range = _mm256_or_si256(range, _mm256_and_si256(capital, _mm256_set1_epi8(13)));
        const __m256i chars = _mm256_add_epi8(_mm256_shuffle_epi8(offsets, range), indices);
        _mm256_storeu_si256(reinterpret_cast<__m256i *>(out), chars);
        out += 32;
    }
    return done;
}

// All ones in the bytes of `c` from `first` to `last`. Signed comparisons:
// bytes from 0x80 up are negative and fall outside.
__attribute__((target("avx2"))) __m256i between(__m256i c, char first, char last)
{
    return _mm256_and_si256(_mm256_cmpgt_epi8(c, _mm256_set1_epi8(static_cast<char>(first - 1))),
                            _mm256_cmpgt_epi8(_mm256_set1_epi8(static_cast<char>(last + 1)), c));
}

// 32 characters to 24 bytes a step, while 32 remain; answers how many
// characters it took, and clears `valid` if one of them is outside the alphabet.
__attribute__((target("avx2"))) size_t decodeAvx2(const unsigned char *in, size_t size,
                                                  unsigned char *&out, bool &valid)
{
    // Within each 32-bit lane, the bytes of the 24-bit group, first byte last.
    const __m256i gather = _mm256_setr_epi8(2, 1, 0, 6, 5, 4, 10, 9, 8, 14, 13, 12, -1, -1, -1, -1,
                                            2, 1, 0, 6, 5, 4, 10, 9, 8, 14, 13, 12, -1, -1, -1, -1);
    const __m256i closeGap = _mm256_setr_epi32(0, 1, 2, 4, 5, 6, 3, 7);
    __m256i allValid = _mm256_set1_epi8(-1);
    size_t done = 0;
    for (; done + 32 <= size; done += 32) {
        const __m256i c = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(in + done));
        const __m256i capital = between(c, 'A', 'Z');
        const __m256i small = between(c, 'a', 'z');
        const __m256i digit = between(c, '0', '9');
        const __m256i plus = _mm256_cmpeq_epi8(c, _mm256_set1_epi8('+'));
        const __m256i slash = _mm256_cmpeq_epi8(c, _mm256_set1_epi8('/'));
        allValid = _mm256_and_si256(
            allValid, _mm256_or_si256(_mm256_or_si256(capital, small),
                                      _mm256_or_si256(digit, _mm256_or_si256(plus, slash))));
        const __m256i shift = _mm256_or_si256(
            _mm256_or_si256(_mm256_and_si256(capital, _mm256_set1_epi8(-'A')),
                            _mm256_and_si256(small, _mm256_set1_epi8(26 - 'a'))),
            _mm256_or_si256(_mm256_and_si256(digit, _mm256_set1_epi8(52 - '0')),
                            _mm256_or_si256(_mm256_and_si256(plus, _mm256_set1_epi8(62 - '+')),
                                            _mm256_and_si256(slash, _mm256_set1_epi8(63 - '/')))));
        const __m256i sextets = _mm256_add_epi8(c, shift);
        // a·64 + b and c·64 + d in each 16-bit half, then (ab)·4096 + cd.
        const __m256i twelveBits = _mm256_maddubs_epi16(sextets, _mm256_set1_epi32(0x01400140));
        const __m256i groups = _mm256_madd_epi16(twelveBits, _mm256_set1_epi32(0x00011000));
        const __m256i packed =
            _mm256_permutevar8x32_epi32(_mm256_shuffle_epi8(groups, gather), closeGap);
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out), _mm256_castsi256_si128(packed));
        _mm_storel_epi64(reinterpret_cast<__m128i *>(out + 16),
                         _mm256_extracti128_si256(packed, 1));
        out += 24;
    }
    if (_mm256_movemask_epi8(allValid) != -1)
        valid = false;
    return done;
}

bool hasAvx2()
{
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}

#endif

} // namespace

namespace Base64 {

QList<Kernel> kernels()
{
    QList<Kernel> result{Kernel::Portable};
#ifdef DODAZEV_BASE64_AVX2
    if (hasAvx2())
        result << Kernel::Avx2;
#endif
    return result;
}

Kernel best()
{
#ifdef DODAZEV_BASE64_AVX2
    if (hasAvx2())
        return Kernel::Avx2;
#endif
    return Kernel::Portable;
}

char *write(char *out, const QByteArray &bytes, Kernel kernel)
{
    const auto *in = reinterpret_cast<const unsigned char *>(bytes.constData());
    const size_t size = static_cast<size_t>(bytes.size());
    size_t done = 0;
#ifdef DODAZEV_BASE64_AVX2
    if (kernel == Kernel::Avx2 && hasAvx2())
        done = encodeAvx2(in, size, out);
#else
    Q_UNUSED(kernel);
#endif
    const size_t groups = (size - done) / 3 * 3;
    out = encodeGroups(in + done, groups, out);
    done += groups;
    return encodeRest(in + done, size - done, out);
}

void append(std::string &out, const QByteArray &bytes, Kernel kernel)
{
    const size_t start = out.size();
    out.resize(start + encodedSize(static_cast<size_t>(bytes.size())));
    write(out.data() + start, bytes, kernel);
}

std::optional<QByteArray> decode(std::string_view text, Kernel kernel)
{
    if (text.size() % 4 != 0)
        return std::nullopt;
    if (text.empty())
        return QByteArray();
    size_t padding = 0;
    if (text.back() == '=')
        padding = text[text.size() - 2] == '=' ? 2 : 1;
    QByteArray bytes(static_cast<qsizetype>(text.size() / 4 * 3 - padding), Qt::Uninitialized);
    auto *out = reinterpret_cast<unsigned char *>(bytes.data());
    const auto *in = reinterpret_cast<const unsigned char *>(text.data());
    // The characters of the groups without padding.
    size_t plain = text.size() - (padding ? 4 : 0);
    bool valid = true;
#ifdef DODAZEV_BASE64_AVX2
    if (kernel == Kernel::Avx2 && hasAvx2()) {
        const size_t done = decodeAvx2(in, plain, out, valid);
        in += done;
        plain -= done;
    }
#else
    Q_UNUSED(kernel);
#endif
    valid = decodeQuads(in, plain / 4, out) && valid;
    in += plain;
    out += plain / 4 * 3;
    if (padding) {
        const int a = values[in[0]], b = values[in[1]];
        const int c = padding == 1 ? values[in[2]] : 0;
        if ((a | b | c) < 0)
            valid = false;
        const unsigned triple = unsigned(a) << 18 | unsigned(b) << 12 | unsigned(c) << 6;
        out[0] = static_cast<unsigned char>(triple >> 16);
        if (padding == 1)
            out[1] = static_cast<unsigned char>(triple >> 8);
    }
    if (!valid)
        return std::nullopt;
    return bytes;
}

} // namespace Base64
