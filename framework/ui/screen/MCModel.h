#pragma once

#include <cstdint>
#include <string>

namespace KorvelFramework
{

/// A file's description: where it is, how big, and its MD5. A plain record; nothing in the framework
/// reads or writes it.
struct MCModel
{
    std::string path;
    std::int64_t size = 0;
    std::string md5;
};

} // namespace KorvelFramework
