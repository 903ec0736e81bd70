// random: being written.
