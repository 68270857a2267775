/* The body of the C floor that bench/instructions.sh builds: it follows the definitions of
 * text, the bytes to write, and cuts, the offset after each prompt line, ended by a zero. */
int main(void)
{
    char line[256];
    size_t from = 0;
    for (const size_t* cut = cuts; *cut != 0; ++cut) {
        fwrite(text + from, 1, *cut - from, stdout);
        from = *cut;
        fflush(stdout);
        if (fgets(line, sizeof line, stdin) == NULL)
            return 1;
    }
    fwrite(text + from, 1, sizeof text - from, stdout);
    return 0;
}
