# Run by cpack after packing. CPack gives the .deb's three ar members the modes the umask left on
# its work files (0664 under umask 002); dpkg-deb writes 100644 whatever the umask, and so does this.
foreach(_deb IN LISTS CPACK_PACKAGE_FILES)
    execute_process(COMMAND perl -e [[
        my ($magic, $header, $pos) = ('', '', 8);
        open(my $f, '+<:raw', $ARGV[0]) or die "$ARGV[0]: $!\n";
        read($f, $magic, 8) == 8 && $magic eq "!<arch>\n" or die "$ARGV[0]: not an ar archive\n";
        while (seek($f, $pos, 0) && read($f, $header, 60) == 60) {
            substr($header, 58, 2) eq "`\n" or die "$ARGV[0]: bad member header at $pos\n";
            seek($f, $pos + 40, 0);
            print $f sprintf('%-8s', '100644');
            my $size = substr($header, 48, 10) + 0;
            $pos += 60 + $size + $size % 2;
        }
        close($f) or die "$ARGV[0]: $!\n";
    ]] "${_deb}" RESULT_VARIABLE _result)
    if(NOT _result EQUAL 0)
        message(FATAL_ERROR "could not set the member modes of ${_deb}")
    endif()
endforeach()
