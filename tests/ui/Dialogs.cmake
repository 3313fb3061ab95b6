list(APPEND UI_TEST_SOURCES
    ButtonTest.cpp
    InputLineTest.cpp
    LabelTest.cpp
)
