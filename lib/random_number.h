// A random whole number from 1 to n, drawn from the one generator.
#pragma once

// 1..n (1 when n is 0 or less); one draw of the generator.
int RandomUpTo(int n);
