/*
 * Makes a uniquely named folder on construction, fills it through write_file and deletes the tree
 * on destruction.
 */
#include "temp_dir.h"

#include <errno.h>
#include <stdlib.h>

#include <system_error>

#include "text.h"

TempDir::TempDir()
{
    // mkdtemp overwrites the six X's in place, so name must be a writable string and holds the
    // real folder afterwards.
    std::string name = "/tmp/" + std::string(program_invocation_short_name) + "-XXXXXX";
    if (mkdtemp(name.data()) == nullptr)
        throw std::system_error(errno, std::generic_category(), "mkdtemp " + name);
    path = name;
}

TempDir::~TempDir()
{
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
}

std::string TempDir::write(const std::string &name, const std::string &text) const
{
    std::string file = path / name;
    write_file(file, text);
    return file;
}

std::string TempDir::script(const std::string &name, const std::string &body) const
{
    std::string file = write(name, "#!/bin/sh\n" + body);
    std::filesystem::permissions(file, std::filesystem::perms::owner_all);
    return file;
}
