// The working folder (the folder of the running program) and the mapping of the paths
// that stored documents keep in their Windows form ("data\arial.ttf") to files here.
#pragma once

#include <filesystem>
#include <string>

namespace platform {

// The working folder: the folder of the running executable, unless set_working_dir
// replaced it. Found once, on first use.
std::filesystem::path working_dir();

// Makes `folder` the working folder from now on (tests use a temporary folder); an empty
// path goes back to the executable's folder.
void set_working_dir(const std::filesystem::path& folder);

// The file a stored path names: "\" becomes "/", a relative path is taken in the working
// folder, an absolute one stays as it is. Under data/ the exact name is used when it
// exists, else each component is matched without regard to letter case, else the mapped
// path is returned unchanged. Reads the folders; changes nothing.
std::filesystem::path resolve(const std::string& stored);

// Whether a file or folder exists at a stored path (mapped as resolve maps it); false for "".
bool stored_path_exists(const std::string& stored);

// Creates the folders pdf/ and data/ in the working folder when they are missing; throws
// std::runtime_error with a Russian message when one cannot be created.
void ensure_dirs();

}  // namespace platform
