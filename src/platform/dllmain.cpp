// The entry point of the Windows library. The library starts no threads and
// keeps nothing per thread, so it turns the notifications of thread starts
// and ends off when it is loaded.
#if defined(_WIN32)
#include <windows.h>

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) DisableThreadLibraryCalls(instance);
  return TRUE;
}
#endif
