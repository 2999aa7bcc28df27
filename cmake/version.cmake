# Writes the source that holds the version and the date of the build. Run at every build, it
# rewrites the file only when the date changed, so that an ordinary rebuild recompiles nothing.
# SOURCE_DATE_EPOCH, when set, fixes the date (reproducible packages).
string(TIMESTAMP KELVARIN_DATE_CONSTRUCTION "%d/%m/%Y" UTC)
configure_file(${ENTREE} ${SORTIE} @ONLY)
