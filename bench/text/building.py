# Build 2,000,000 pieces of text from a template and replace a word in each.
def main():
    result = []
    for i in range(1, 2000001):
        piece = f"商品{i}、価格{i * 3}円"
        piece = piece.replace("価格", "値段")
        result.append(piece)
    print(len("".join(result)))


main()
