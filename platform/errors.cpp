// errors: being written.
