list(APPEND UI_TEST_SOURCES
    ButtonTest.cpp
    InputLineTest.cpp
    LabelTest.cpp
)
if(EXISTS ${PROJECT_SOURCE_DIR}/ui/Window.h AND EXISTS ${PROJECT_SOURCE_DIR}/ui/ScrollBar.h)
  list(APPEND UI_TEST_SOURCES
      DialogTest.cpp
      ListBoxTest.cpp
      MessageBoxTest.cpp
  )
endif()
