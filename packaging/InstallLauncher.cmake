# Runs at install time (from packaging/CMakeLists.txt's install(CODE)): fills
# the launcher template with the game's and sounds' paths under the prefix of
# this very install, then installs it as the `pellamo` command.
#
# Expects PELLAMO_LAUNCHER_TEMPLATE, PELLAMO_LAUNCHER_WORK_DIR, PELLAMO_BINDIR,
# PELLAMO_LIBEXECDIR and PELLAMO_DATADIR, and CMAKE_INSTALL_PREFIX as the
# install sets it.

function(pellamo_full_install_path out relative_or_absolute)
  if(IS_ABSOLUTE "${relative_or_absolute}")
    set(${out} "${relative_or_absolute}" PARENT_SCOPE)
  else()
    set(${out} "${CMAKE_INSTALL_PREFIX}/${relative_or_absolute}" PARENT_SCOPE)
  endif()
endfunction()

pellamo_full_install_path(libexec_dir "${PELLAMO_LIBEXECDIR}")
pellamo_full_install_path(data_dir "${PELLAMO_DATADIR}")
pellamo_full_install_path(bin_dir "${PELLAMO_BINDIR}")
set(PELLAMO_BINARY "${libexec_dir}/pellamo/pellamo")
set(PELLAMO_SOUND_DIR "${data_dir}/pellamo/sounds")

# One folder per destination, so that installs into different places running
# at the same time never write the same file.
string(MD5 destination_key "$ENV{DESTDIR}|${CMAKE_INSTALL_PREFIX}")
set(configured_dir "${PELLAMO_LAUNCHER_WORK_DIR}/${destination_key}")
configure_file("${PELLAMO_LAUNCHER_TEMPLATE}" "${configured_dir}/pellamo" @ONLY)

# file(INSTALL) adds DESTDIR itself and records the file in the install manifest.
file(INSTALL "${configured_dir}/pellamo"
     DESTINATION "${bin_dir}"
     FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
                      GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
