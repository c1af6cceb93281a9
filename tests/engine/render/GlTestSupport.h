#pragma once
// Support for tests that open a real window with an OpenGL context.

#include <dlfcn.h>
#include <link.h>

#include <cstring>

namespace engine {

// Mesa unloads its driver when the last context goes; LeakSanitizer then finds the driver's own
// allocations with nothing left pointing at them and reports them as ours. Keeping the loaded
// driver mapped leaves them reachable, so only real leaks are reported.
inline void KeepGlDriversLoaded() {
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void*) {
        if (info->dlpi_name && std::strstr(info->dlpi_name, "_dri.so")) {
          dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
        }
        return 0;
      },
      nullptr);
}

}  // namespace engine
