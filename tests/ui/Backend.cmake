list(APPEND UI_TEST_SOURCES
    InputDecoderTest.cpp
    TerminalInputTest.cpp
)
