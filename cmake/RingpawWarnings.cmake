# Strict warnings for our own targets; third-party headers come in as SYSTEM includes.
function(ringpaw_warnings target)
  target_compile_options(${target} PRIVATE
    -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast
    -Wcast-align -Woverloaded-virtual -Wimplicit-fallthrough
    -Werror)
  # GCC 12 at -O2 reports -Wrestrict inside std::string itself (GCC bug 105329) and
  # -Wstringop-overflow inside std::vector's insert of a brace list (GCC bug 106199); and
  # -Wnull-dereference fires on Detour's inline headers once inlined into our code. None of
  # them points at our code, so none may fail the optimised build.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wno-restrict -Wno-stringop-overflow)
    # Under the sanitizers GCC's flow analysis sees the instrumentation, not the code, and
    # reports -Wmaybe-uninitialized inside std::regex and std::function (GCC's manual warns
    # that -fsanitize gives such false positives); the plain builds keep the warning.
    if(CMAKE_CXX_FLAGS MATCHES "-fsanitize=")
      target_compile_options(${target} PRIVATE -Wno-maybe-uninitialized)
    endif()
    # In a unity build every source file is included into a batch file, so GCC takes a class
    # of a .cpp file (a pimpl's Impl) holding a type from that file's anonymous namespace for
    # a header's class that leaks a file-local type; in a plain build the same code is silent.
    target_compile_options(${target} PRIVATE
      $<$<BOOL:$<TARGET_PROPERTY:UNITY_BUILD>>:-Wno-subobject-linkage>)
  endif()
endfunction()
