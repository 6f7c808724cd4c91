# The hub protocol's readers: requests on the server and answers on the client, seeded with
# datagrams the protocol's own writer makes.
add_seed_maker(udp_hub_seed_maker udp_hub_seed_maker.cpp udp_hub_fuzz_seeds platform_online)
foreach(target udp_hub_server udp_hub_port)
  add_reader_fuzz(${target} SEEDS ${seed_root}/${target} LIBS platform_online FIXTURE udp_hub_fuzz_seeds)
endforeach()
