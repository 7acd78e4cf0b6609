"""Converts a folder of diagram documents to PNG on a Dask cluster.

    python3 convert_folder.py DOCS -o PICTURES [--workers N] [--scheduler tcp://host:8786]

Without --scheduler it starts a local cluster of N worker processes; with it,
the same code runs on that cluster's workers, which need the pavlshape
package installed (and DOCS and PICTURES on a file system they share). Each
document becomes PICTURES/<name>.png; a document that cannot be read or
drawn is reported on stderr and skipped, the others are still written, and
the exit status is then 2.
"""

import argparse
import pathlib
import sys

from dask.distributed import Client, LocalCluster


def convert(source, out_dir, scale):
    """Draws one document; runs on a worker. Returns the picture's path."""
    import pavlshape  # imported on the worker, where the picture is made

    target = pathlib.Path(out_dir) / (pathlib.Path(source).stem + ".png")
    pavlshape.Diagram.load(source).render_png(target, scale=scale)
    return str(target)


def convert_folder(client, folder, out_dir, scale=1.0):
    """Draws every *.json of `folder` into `out_dir` on the client's cluster.

    Returns (written, failed): the pictures' paths, and (document, reason)
    for each document that was skipped, both in the documents' name order.
    """
    sources = sorted(str(p) for p in pathlib.Path(folder).glob("*.json"))
    pathlib.Path(out_dir).mkdir(parents=True, exist_ok=True)
    # pure=False: a document edited between two runs is drawn again.
    futures = client.map(convert, sources, out_dir=str(out_dir), scale=scale, pure=False)
    written, failed = [], []
    for source, future in zip(sources, futures):
        try:
            written.append(future.result())
        except Exception as e:  # the worker's exception, re-raised here
            failed.append((source, f"{type(e).__name__}: {e}"))
    return written, failed


def main(argv=None):
    parser = argparse.ArgumentParser(description="Convert a folder of diagram documents to PNG with Dask")
    parser.add_argument("folder", help="folder of diagram documents (*.json)")
    parser.add_argument("-o", "--output", required=True, help="folder for the pictures (created when missing)")
    parser.add_argument("--scheduler", help="address of a running scheduler; default: a local cluster")
    parser.add_argument("--workers", type=int, default=2, help="worker processes of the local cluster")
    parser.add_argument("--scale", type=float, default=1.0, help="pixels per diagram unit")
    args = parser.parse_args(argv)

    if args.scheduler:
        client = Client(args.scheduler)
        cluster = None
    else:
        cluster = LocalCluster(n_workers=args.workers, threads_per_worker=1, dashboard_address=None)
        client = Client(cluster)
    try:
        written, failed = convert_folder(client, args.folder, args.output, args.scale)
    finally:
        client.close()
        if cluster is not None:
            cluster.close()
    for source, reason in failed:
        print(f"convert_folder: {source}: {reason}", file=sys.stderr)
    print(f"{len(written)} written to {args.output}, {len(failed)} failed")
    return 2 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
