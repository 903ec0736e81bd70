// program: being written.
