list(APPEND UI_TEST_SOURCES
    InputDecoderTest.cpp
    TerminalInputTest.cpp
    TerminalCodesTest.cpp
    TerminalFrameTest.cpp
)
