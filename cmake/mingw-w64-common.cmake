# What both Windows cross builds share, for the processor the including file names: Debian's
# MinGW-w64 with the posix thread model, so that std::thread works, and everything linked
# statically, so the programs need no DLL that Windows itself does not bring.
set(CMAKE_SYSTEM_NAME Windows)
set(VZ_MINGW ${CMAKE_SYSTEM_PROCESSOR}-w64-mingw32)
set(CMAKE_C_COMPILER ${VZ_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${VZ_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${VZ_MINGW}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${VZ_MINGW})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
# Static archives only: zlib's import library would make the tools need zlib1.dll.
set(ZLIB_USE_STATIC_LIBS ON)
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_CROSSCOMPILING_EMULATOR wine)
