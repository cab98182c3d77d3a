#pragma once

#include <QByteArray>
#include <QList>

#include <optional>
#include <string>
#include <string_view>

// Base64 of the data file's binary values (bookmarks, image icons): standard
// alphabet, "=" padding, no line breaks. Reading is strict about the text
// (length a multiple of four, padding only at the end) but, like most readers,
// does not look at the unused bits of a padded last group ("QR==" reads as "A").
//
// A library holds megabytes of it, so long runs go through the processor's
// vector instructions where it has them; every kernel gives the same bytes.
namespace Base64 {

constexpr size_t encodedSize(size_t bytes)
{
    return (bytes + 2) / 3 * 4;
}

enum class Kernel {
    Portable, // any processor
    Avx2,     // 32 characters a step
};

// The kernels this processor can run, the portable one first. Asking for one
// it cannot run gives the portable one.
QList<Kernel> kernels();
// The fastest of them.
Kernel best();

// Writes encodedSize(bytes.size()) characters and answers their end.
char *write(char *out, const QByteArray &bytes, Kernel kernel = best());
void append(std::string &out, const QByteArray &bytes, Kernel kernel = best());

std::optional<QByteArray> decode(std::string_view text, Kernel kernel = best());

} // namespace Base64
