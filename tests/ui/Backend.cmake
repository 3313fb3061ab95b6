list(APPEND UI_TEST_SOURCES
    Cp437Test.cpp
    InputDecoderTest.cpp
    TerminalInputTest.cpp
)
