list(APPEND UI_TEST_SOURCES
    Cp437Test.cpp
    TerminalCodesTest.cpp
    TerminalFrameTest.cpp
)
