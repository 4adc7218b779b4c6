# Helpers that keep every target's set-up in one place.

# Headers are included by their path from the root of the source tree
# ("Runtime/Allocator/MemoryManager.h"), so every target searches the root.
# No target hands it on: each says so for itself, and what a library may
# include is what it links (tools/check-layering holds that).

# orvex_library(<name> SOURCES ... [DEPS ...])
# A static library; what it links it hands on to the targets that link it.
function(orvex_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  set_property(GLOBAL APPEND PROPERTY ORVEX_LIBRARIES ${name})
  set_target_properties(${name} PROPERTIES UNITY_BUILD ${ORVEX_UNITY_BUILD})
endfunction()

# orvex_header_library(<name> HEADERS ... [DEPS ...])
# A library of headers only (templates), linked like any other.
function(orvex_header_library name)
  cmake_parse_arguments(ARG "" "" "HEADERS;DEPS" ${ARGN})
  add_library(${name} INTERFACE ${ARG_HEADERS})
  target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  set_property(GLOBAL APPEND PROPERTY ORVEX_LIBRARIES ${name})
endfunction()

# orvex_write_layering_manifest(<file>)
# Once every library is defined: each library's sources and what it links,
# for tools/check-layering. A header belongs to the library whose sources
# share its folder; where a folder holds two libraries, each lists its
# headers among its sources.
function(orvex_write_layering_manifest file)
  get_property(libraries GLOBAL PROPERTY ORVEX_LIBRARIES)
  set(text "")
  foreach(library IN LISTS libraries)
    get_target_property(sourceDir ${library} SOURCE_DIR)
    get_target_property(type ${library} TYPE)
    string(APPEND text "library ${library}\n")
    get_target_property(sources ${library} SOURCES)
    foreach(source IN LISTS sources)
      if(source AND NOT source MATCHES "^\\$<")
        cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${sourceDir} NORMALIZE)
        string(APPEND text "source ${source}\n")
      endif()
    endforeach()
    if(type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(links ${library} INTERFACE_LINK_LIBRARIES)
    else()
      get_target_property(links ${library} LINK_LIBRARIES)
    endif()
    foreach(link IN LISTS links)
      if(link AND TARGET ${link})
        string(APPEND text "link ${link}\n")
      endif()
    endforeach()
  endforeach()
  file(WRITE ${file} "${text}")
endfunction()

# orvex_test(<name> SOURCES ... [DEPS ...])
# One GoogleTest program, registered with ctest as one test.
function(orvex_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock orvex_test_main)
  set_target_properties(${name} PROPERTIES UNITY_BUILD ${ORVEX_UNITY_BUILD})
  add_test(NAME ${name} COMMAND ${name})
  if(ORVEX_SANITIZE)
    # Some tests ask for absurd sizes on purpose and expect a logged refusal.
    # The leak checker's walk of dynamic TLS crashes on entries that the GL
    # driver's loaded and unloaded modules leave behind (this toolchain's
    # sanitizer and C library disagree on them); our code keeps no pointers
    # only in dynamic TLS, so it is not tracked.
    set_tests_properties(${name} PROPERTIES ENVIRONMENT
      "ASAN_OPTIONS=allocator_may_return_null=1:intercept_tls_get_addr=0")
  elseif(ORVEX_SANITIZE_THREAD)
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "TSAN_OPTIONS=allocator_may_return_null=1")
  endif()
endfunction()

# orvex_benchmark(<name> SOURCES ... [DEPS ...])
function(orvex_benchmark name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark benchmark::benchmark_main)
  set_property(GLOBAL APPEND PROPERTY ORVEX_BENCHMARKS ${name})
endfunction()

# C# assemblies ------------------------------------------------------------------

find_program(ORVEX_MCS mcs)

# orvex_csharp_assembly(<target> OUTPUT <path.dll> SOURCES ... [REFERENCES ...] [UNSAFE])
# Compiles C# sources with mcs into one library assembly, with its debug
# symbols next to it (<path.dll>.mdb) so managed stack traces carry file and
# line. A reference is another orvex_csharp_assembly target (its assembly,
# rebuilt first) or a class-library assembly such as System.Core.dll. UNSAFE
# allows pointer code.
function(orvex_csharp_assembly target)
  cmake_parse_arguments(ARG "UNSAFE" "OUTPUT" "SOURCES;REFERENCES" ${ARGN})
  if(NOT ORVEX_MCS)
    message(FATAL_ERROR "The C# compiler mcs is needed to build ${target}")
  endif()
  set(referenceArguments)
  set(referenceDependencies)
  foreach(reference IN LISTS ARG_REFERENCES)
    if(TARGET ${reference})
      get_target_property(referencePath ${reference} ORVEX_ASSEMBLY_PATH)
      list(APPEND referenceArguments "-r:${referencePath}")
      list(APPEND referenceDependencies ${reference} ${referencePath})
    else()
      list(APPEND referenceArguments "-r:${reference}")
    endif()
  endforeach()
  set(unsafeArguments)
  if(ARG_UNSAFE)
    list(APPEND unsafeArguments -unsafe)
  endif()
  get_filename_component(outputFolder ${ARG_OUTPUT} DIRECTORY)
  # The sources go through a response file: the engine module has hundreds.
  set(responseFile ${CMAKE_CURRENT_BINARY_DIR}/${target}.sources.rsp)
  list(JOIN ARG_SOURCES "\n" responseText)
  file(GENERATE OUTPUT ${responseFile} CONTENT "${responseText}\n")
  add_custom_command(
    OUTPUT ${ARG_OUTPUT} ${ARG_OUTPUT}.mdb
    COMMAND ${CMAKE_COMMAND} -E make_directory ${outputFolder}
    COMMAND ${ORVEX_MCS} -nologo -target:library -debug -optimize+ ${unsafeArguments} -out:${ARG_OUTPUT} ${referenceArguments}
            @${responseFile}
    DEPENDS ${ARG_SOURCES} ${referenceDependencies} ${responseFile}
    COMMENT "Compiling C# assembly ${ARG_OUTPUT}"
    VERBATIM)
  add_custom_target(${target} ALL DEPENDS ${ARG_OUTPUT})
  set_target_properties(${target} PROPERTIES ORVEX_ASSEMBLY_PATH ${ARG_OUTPUT})
endfunction()

# The build's data folder: Data/Managed holds the engine module and the
# assemblies of the test programs.
set(ORVEX_DATA_FOLDER ${CMAKE_BINARY_DIR}/Data)

# orvex_csharp_test_assembly(<test target> NAME <AssemblyName> [KITS] [BINDINGS] SOURCES ...
#                            [GAME] [REFERENCES <class-library assembly>...])
# A test or benchmark program's own C# assembly, compiled against the engine
# module (and with KITS against the script kits, which the program then loads
# between the two; with BINDINGS also against the REST kit, loaded after the
# script kits; with GAME also against the game's assembly, loaded after the
# REST kit) into Data/Managed/<AssemblyName>.dll. The program is told the data folder
# (ORVEX_SCRIPTING_DATA_FOLDER) and its assembly's file name
# (ORVEX_SCRIPTING_TEST_ASSEMBLY), which the scripting test environment loads,
# with the source tree (ORVEX_SCRIPTING_PROJECT_FOLDER) and the host's class
# library, configuration and native library folders.
function(orvex_csharp_test_assembly testTarget)
  cmake_parse_arguments(ARG "KITS;BINDINGS;GAME" "NAME" "SOURCES;REFERENCES" ${ARGN})
  if(ARG_GAME)
    set(ARG_BINDINGS TRUE)
  endif()
  set(assemblyTarget ${testTarget}_assembly)
  set(references orvex_engine_assembly)
  if(ARG_KITS OR ARG_BINDINGS)
    list(APPEND references orvex_kits_assembly)
    target_compile_definitions(${testTarget} PRIVATE ORVEX_SCRIPTING_KITS_ASSEMBLY="OrvexKits.dll")
  endif()
  if(ARG_BINDINGS)
    list(APPEND references orvex_bindings_assembly)
    target_compile_definitions(${testTarget} PRIVATE ORVEX_SCRIPTING_BINDINGS_ASSEMBLY="QeltRestKit.dll")
  endif()
  if(ARG_GAME)
    list(APPEND references orvex_game_assembly)
    target_compile_definitions(${testTarget} PRIVATE ORVEX_SCRIPTING_GAME_ASSEMBLY="OrvexGame.dll")
  endif()
  orvex_csharp_assembly(${assemblyTarget}
    OUTPUT ${ORVEX_DATA_FOLDER}/Managed/${ARG_NAME}.dll
    SOURCES ${ARG_SOURCES}
    REFERENCES ${references} ${ARG_REFERENCES})
  add_dependencies(${testTarget} ${assemblyTarget} ${references})
  target_compile_definitions(${testTarget} PRIVATE
    ORVEX_SCRIPTING_DATA_FOLDER="${ORVEX_DATA_FOLDER}"
    ORVEX_SCRIPTING_TEST_ASSEMBLY="${ARG_NAME}.dll"
    ORVEX_SCRIPTING_PROJECT_FOLDER="${PROJECT_SOURCE_DIR}"
    ORVEX_MONO_FRAMEWORK_FOLDER="${ORVEX_MONO_FRAMEWORK_FOLDER}"
    ORVEX_MONO_CONFIG_FOLDER="${ORVEX_MONO_CONFIG_FOLDER}"
    ORVEX_MONO_LIBRARY_FOLDER="${ORVEX_MONO_LIBRARY_FOLDER}")
endfunction()
