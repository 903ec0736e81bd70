// terminal: being written.
