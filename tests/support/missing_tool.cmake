# Stands in for a test whose tool (MISSING) was not found when the build was configured: the
# test is reported as skipped, naming the tool, or fails under LAGOON_REQUIRE_ALL_TESTS=1 (CI).
string(CONCAT reason "${MISSING} was not found when the build was configured"
              " (scripts/install-deps.sh installs it, then configure again)")
if("$ENV{LAGOON_REQUIRE_ALL_TESTS}" STREQUAL "1")
  message(FATAL_ERROR "LAGOON_REQUIRE_ALL_TESTS=1, so this test may not skip: ${reason}")
endif()
message("SKIPPED: ${reason}")
